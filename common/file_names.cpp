#include "file_names.h"

namespace kestrel {

bool isSafeBareFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace kestrel
