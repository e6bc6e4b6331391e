#pragma once

// The Windows user we run as, for access lists that open an object to that user alone.

#include <string>

namespace tellwisp {

// The current user's security identifier in its text form (S-1-5-21-...), or empty.
std::wstring CurrentUserSid();

// The mandatory integrity level we run at, as a security identifier in its text form (S-1-16-8192
// for medium), or empty.
std::wstring CurrentIntegritySid();

} // namespace tellwisp
