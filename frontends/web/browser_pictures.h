// The maker's page decodes pictures with the browser, which reads every format it knows and
// applies the EXIF orientation as vgashow-make does, and leaves their pixels in the page's
// file system in place of the file: width and height (32 bits each, little-endian), then
// 8-bit RGBA row by row, unpremultiplied and with no colour conversion. This reads them back as
// tools::ReadImage, which the page's build links in place of the native picture decoders.
#pragma once

#include <cstdint>

namespace frontends {

inline constexpr uint32_t kBrowserPictureHeader = 8;

}  // namespace frontends
