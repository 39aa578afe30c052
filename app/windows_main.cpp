// The program in a Windows console, showing the document of its own DocumentImage block; with
// its output going to a pipe or a file, the document as text. The command line comes as
// Windows gives it, in UTF-16, and goes on in UTF-8 as on every machine.
#include <string>
#include <vector>

#include "app/embedded_image.h"
#include "app/program_entry.h"
#include "app/text_answers.h"
#include "platform/windows/run_in_console.h"

namespace {

int Write(const app::TextAnswer& answer) {
  return app::ExitCodeAfter(answer, windows::WriteStandardOutput(answer.text));
}

}  // namespace

int main() {
  std::vector<std::string> args = windows::CommandLineArgs();
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  if (const auto answer = app::AnswerAboutProgram(argc, argv.data())) return Write(*answer);
  const viewer::DocumentImage image = app::EmbeddedImage();
  if (!windows::OutputIsConsole())
    return Write(app::AnswerWithoutDisplay(image, argc, argv.data()));
  return windows::RunInConsole(
      args, [image](platform::Machine& machine) { app::ProgramEntry(machine, image); });
}
