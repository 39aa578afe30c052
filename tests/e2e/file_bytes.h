// Whole files read and written as bytes, for the tests that prepare a program's inputs and
// read back what it wrote.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

std::string ReadFile(const std::string& path);  // empty when the file cannot be read
// False when the file could not be written or given the mode.
bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);

}  // namespace e2e
