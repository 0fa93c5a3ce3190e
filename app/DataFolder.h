#pragma once
#include <string>

namespace kt::core {

// The per-user data folder of a product: the user's application-data folder joined with
// the company, then with the product (an empty name adds nothing). Made with its missing
// parents, each for the user alone; nothing is ever opened to other users. False when
// the folder is unknown (empty) or cannot be made.
bool MakeDataFolder(const std::u16string& company, const std::u16string& product, std::u16string& folder);

} // namespace kt::core
