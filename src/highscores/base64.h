// Base64 (RFC 4648, with padding, no line breaks): how a replay's bytes
// travel inside the JSON of a score sent to the score service.
#pragma once

#include <cstddef>
#include <string>

std::string EncodeBase64(const std::string& bytes);
// The bytes of base64 text; false for anything else (a character outside
// the alphabet, a line break, a length that is not a multiple of four,
// padding in the middle) and for text that would give more than
// `max_bytes`, which is checked before anything is decoded.
bool DecodeBase64(const std::string& text, std::size_t max_bytes, std::string& out);
