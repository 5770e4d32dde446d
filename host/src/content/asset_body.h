// Turns an embedded asset back into the bytes the web view receives.
#pragma once

#include <string>

#include "content/content_table.h"

namespace zorvane::content {

// Decompresses the asset's Brotli body. Throws std::runtime_error if the stored body is damaged.
std::string DecompressBody(const Asset& asset);

}  // namespace zorvane::content
