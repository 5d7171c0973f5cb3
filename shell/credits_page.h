#pragma once

#include <string>

namespace shell {

// The text page before the show (a made show's own, from `data_path` as
// runtime::OpenDataStream takes it); returns once a key is pressed, with runtime::LastKey
// holding its code.
void ShowCreditsPage(const std::string& data_path);

}  // namespace shell
