// The extended attributes of a file (user.* attributes, access control lists and the like),
// which a file written anew to replace another would otherwise lack.
#pragma once
#include <string>

// Gives the open file `to` every extended attribute of the file at `from` (not followed if it is
// a link) that the file system and the user's rights let it have: user.* attributes and the
// access control lists (system.posix_acl_*) as a rule, security.* and trusted.* where allowed.
// Call it after the mode is set, since setting the mode rewrites part of an access list. An
// attribute that cannot be set is left out; nothing fails because of it.
void CopyExtendedAttributes(const std::string& from, int to);
