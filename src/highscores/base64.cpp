/*
 * Wraps OpenSSL's EVP block coder for padded base64 without line breaks, adding size limits and a
 * strict alphabet check before anything is decoded.
 */
#include "highscores/base64.h"

#include <openssl/evp.h>

#include <climits>
#include <utility>

std::string EncodeBase64(const std::string& bytes) {
  if (bytes.empty()) return "";
  // The encoder returns its length as an int, so the input is capped where four letters per three
  // bytes would overflow it.
  if (bytes.size() > INT_MAX / 4 * 3 - 3) return "";
  // Four letters per started group of three bytes, plus one for the NUL the encoder writes: 4
  // bytes give 8 letters in 9 chars, and the resize below drops the NUL.
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

bool DecodeBase64(const std::string& text, std::size_t max_bytes, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  if (text.empty()) return true;
  // The decoder would skip blanks and stop at odd places: only the alphabet,
  // with at most two '=' at the very end, is accepted.
  std::size_t padding = 0;
  if (text[text.size() - 1] == '=') ++padding;
  if (text[text.size() - 2] == '=') ++padding;
  // For example, "QUI=" has one '=' and gives 4 / 4 * 3 - 1 = 2 bytes.
  const std::size_t bytes = text.size() / 4 * 3 - padding;
  if (bytes > max_bytes || text.size() > INT_MAX) return false;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const char c = text[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '+' || c == '/';
    if (!ok) return false;
  }
  std::string decoded(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  // The decoder returns three bytes for every group, padding included, so anything else means it
  // rejected the text.
  if (n < 0 || static_cast<std::size_t>(n) != decoded.size()) return false;
  // The decoder counts the padding's bytes as zeros.
  decoded.resize(bytes);
  out = std::move(decoded);
  return true;
}
