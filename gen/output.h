// Writing the file to standard output in one large write, as bytes: the same
// on Windows, where standard output is put in binary mode first.
#pragma once

#include <string>

namespace gen {

// Once, before anything is written: binary standard output, and a closed pipe
// reported as a failed write (EPIPE) instead of ending the process.
void PrepareStandardOutput();

// False, with the reason, when the bytes could not all be written.
bool WriteStandardOutput(const std::string& bytes, std::string* reason);

}  // namespace gen
