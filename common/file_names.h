#pragma once
#include <string_view>

namespace kestrel {

// A bare name names a file directly inside the working folder: not empty, not "." or "..",
// and without a folder separator or NUL, so it can never reach outside that folder.
bool isSafeBareFileName(std::string_view name);

}  // namespace kestrel
