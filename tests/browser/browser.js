// Headless chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe): no
// port is opened and no package is needed. One Browser, one page at a time; every wait is a
// deadline on a condition evaluated in the page, never a fixed pause.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const kDeadlineMs = 15000;

function chromiumPath() {
  if (process.env.NOLVEX_CHROMIUM) return process.env.NOLVEX_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (folder.startsWith('/') && fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('chromium is not installed (scripts/install-deps.sh installs it)');
}

class Browser {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nolvex-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--mute-audio', '--remote-debugging-pipe',
      `--user-data-dir=${profile}`, '--window-size=1000,700', 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // In a process group of its own, so that its helper processes end with it.
    const child = spawn(chromiumPath(), args,
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true});
    child.stderr.on('data', () => {});
    const browser = new Browser(child, profile);
    const {targetInfos} = await browser.send('Target.getTargets');
    const target = targetInfos.find((t) => t.type === 'page');
    const {sessionId} = await browser.send('Target.attachToTarget',
                                           {targetId: target.targetId, flatten: true});
    browser.session = sessionId;
    await browser.page('Page.enable');
    await browser.page('Runtime.enable');
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.requests = [];  // every network request the page made
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.receive(message);
      }
    });
    child.on('exit', () => {
      for (const {reject} of this.pending.values()) reject(new Error('chromium ended'));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const {resolve, reject} = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(message.error.message));
      else resolve(message.result);
      return;
    }
    if (message.method === 'Network.requestWillBeSent') this.requests.push(message.params.request.url);
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject}));
  }

  page(method, params = {}) { return this.send(method, params, this.session); }

  // Loads a file's page and waits until the program has shown its first frame.
  async open(file, {fragment = '', width = 1000, height = 700, waitForFrame = true} = {}) {
    await this.page('Network.enable');
    await this.page('Emulation.setDeviceMetricsOverride',
                    {width, height, deviceScaleFactor: 1, mobile: false});
    const url = 'file://' + path.resolve(file) + (fragment ? '#' + fragment : '');
    // A new fragment alone would be no new load: each page starts from a blank one.
    await this.navigate('about:blank');
    await this.navigate(url);
    if (waitForFrame) await this.waitFor('window.nolvex && window.nolvex.frames > 0');
  }

  async navigate(url) {
    const loaded = new Promise((resolve, reject) => {
      setTimeout(() => reject(new Error(`${url} did not load`)), kDeadlineMs);
      const listener = (message) => {
        if (message.method === 'Page.loadEventFired') {
          this.listeners = this.listeners.filter((l) => l !== listener);
          resolve();
        }
      };
      this.listeners.push(listener);
    });
    await this.page('Page.navigate', {url});
    await loaded;
  }

  async evaluate(expression) {
    const result = await this.page('Runtime.evaluate',
                                   {expression, returnByValue: true, awaitPromise: true});
    if (result.exceptionDetails) {
      throw new Error('in the page: ' + (result.exceptionDetails.exception?.description ||
                                         result.exceptionDetails.text));
    }
    return result.result.value;
  }

  async waitFor(expression, deadlineMs = kDeadlineMs) {
    const end = Date.now() + deadlineMs;
    for (;;) {
      if (await this.evaluate(`!!(${expression})`)) return;
      if (Date.now() > end) throw new Error(`the page never came to: ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // The frames counted so far; a key's frame is waited for by counting past it.
  frames() { return this.evaluate('window.nolvex.frames'); }

  // Presses a key as the keyboard sends it: key and code names as the browser's events give
  // them, modifiers 1 Alt, 2 Ctrl, 4 Meta, 8 Shift (the protocol's bits).
  async press(key, {code = undefined, modifiers = 0, text = undefined} = {}) {
    const single = [...key].length === 1;
    const keyCode = kKeyCodes[key] || (single ? key.toUpperCase().charCodeAt(0) : 0);
    const common = {key, code: code || kCodes[key] || (single && /[a-z]/i.test(key) ?
      'Key' + key.toUpperCase() : single && /[0-9]/.test(key) ? 'Digit' + key : ''),
      windowsVirtualKeyCode: keyCode, modifiers};
    const typed = text !== undefined ? text : single && !(modifiers & 3) ? key : undefined;
    await this.page('Input.dispatchKeyEvent',
                    {type: typed ? 'keyDown' : 'rawKeyDown', text: typed, ...common});
    await this.page('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
  }

  // Presses a key and waits for the frame the program shows for it.
  async key(key, options = {}) {
    const before = await this.frames();
    await this.press(key, options);
    await this.waitFor(`window.nolvex.frames > ${before} || window.nolvex.state === 'closed'`);
  }

  async type(text) {
    for (const character of text) await this.key(character);
  }

  async mouse(type, x, y, extra = {}) {
    await this.page('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1, ...extra});
  }

  // A click at the middle of a screen cell, counted from 1.
  async clickCell(column, row) {
    const {x, y} = await this.cellPoint(column, row);
    const before = await this.frames();
    await this.mouse('mousePressed', x, y);
    await this.mouse('mouseReleased', x, y);
    await this.waitFor(`window.nolvex.frames > ${before} || window.nolvex.state === 'closed'`);
  }

  cellPoint(column, row) {
    return this.evaluate(`(() => {
      const rowBox = document.querySelectorAll('#screen .row')[${row - 1}].getBoundingClientRect();
      const width = rowBox.width / 80;
      return {x: rowBox.left + (${column} - 0.5) * width, y: rowBox.top + rowBox.height / 2};
    })()`);
  }

  // The screen as the page shows it: per row its text, and per cell its colour classes.
  screen() {
    return this.evaluate(`[...document.querySelectorAll('#screen .row')].map((row) => {
      const cells = [];
      for (const part of row.childNodes) {
        const classes = part.className || '';
        const fg = Number((classes.match(/\\bf(\\d+)/) || [0, -1])[1]);
        const bg = Number((classes.match(/\\bb(\\d+)/) || [0, -1])[1]);
        for (const glyph of part.textContent) cells.push({glyph, fg, bg});
      }
      return {text: row.textContent, cells};
    })`);
  }

  async close() {
    const ended = new Promise((resolve) => {
      if (this.child.exitCode !== null || this.child.signalCode !== null) resolve();
      else this.child.once('exit', resolve);
    });
    this.send('Browser.close').catch(() => {});
    await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, 3000))]);
    try {
      process.kill(-this.child.pid, 'SIGKILL');  // whatever of its group is left
    } catch (e) {
      // the group has ended
    }
    await ended;
    // Its helpers may take a moment to let go of the profile; one still writing there on a
    // loaded machine leaves a folder in the temporary folder behind, which is no fault of the page.
    try {
      fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 20, retryDelay: 100});
    } catch (e) {
      if (e.code !== 'ENOTEMPTY' && e.code !== 'EBUSY') throw e;
    }
  }
}

const kKeyCodes = {Escape: 27, Enter: 13, Backspace: 8, Tab: 9, ' ': 32, ArrowUp: 38,
  ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, PageUp: 33, PageDown: 34, Home: 36, End: 35,
  Insert: 45, Delete: 46, F1: 112};
const kCodes = {Escape: 'Escape', Enter: 'Enter', Backspace: 'Backspace', Tab: 'Tab', ' ': 'Space',
  ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown', ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight',
  PageUp: 'PageUp', PageDown: 'PageDown', Home: 'Home', End: 'End', Insert: 'Insert',
  Delete: 'Delete', F1: 'F1'};

module.exports = {Browser, kDeadlineMs};
