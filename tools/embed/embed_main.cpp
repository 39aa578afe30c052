// nolvex-embed: placeholder replaced in the next commit.
int main() { return 1; }
