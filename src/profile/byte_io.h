// Little-endian reading and writing of the profile and settings files.
//
// Strings are a 32-bit length followed by one byte per character. The reader
// never reads outside its bytes: an item past the end reads as 0 (an empty
// string), a string length larger than what is left takes only what is left,
// and a negative length reads as an empty string.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

std::string EncodeLowBytes(const std::string& utf8);
std::string DecodeLowBytes(std::span<const std::uint8_t> bytes);

class ByteWriter {
 public:
  void Byte(std::uint8_t v) { out_.push_back(v); }
  void Int(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Float(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  // 32-bit length, then the characters.
  void String(const std::string& utf8) {
    const std::string bytes = EncodeLowBytes(utf8);
    Int(static_cast<std::int32_t>(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  // The characters only, without a length.
  void Chars(const std::string& utf8) {
    const std::string bytes = EncodeLowBytes(utf8);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t> out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Left() const { return bytes_.size() - pos_; }

  std::uint8_t Byte() { return Left() >= 1 ? bytes_[pos_++] : Exhaust(); }
  std::int32_t Int() { return static_cast<std::int32_t>(U32()); }
  float Float() { return std::bit_cast<float>(U32()); }
  std::string String() {
    const std::int32_t len = Int();
    if (len <= 0) return {};
    const std::size_t n = std::min(static_cast<std::size_t>(len), Left());
    std::string s = DecodeLowBytes(bytes_.subspan(pos_, n));
    pos_ += n;
    return s;
  }
  // Exactly `width` characters: the bytes up to the end (at most `width`),
  // then a NUL character for every byte missing.
  std::string FixedChars(std::size_t width) {
    const std::size_t n = std::min(width, Left());
    std::string s = DecodeLowBytes(bytes_.subspan(pos_, n));
    pos_ += n;
    s.append(width - n, '\0');
    return s;
  }

 private:
  std::uint32_t U32() {
    if (Left() < 4) return Exhaust();
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
  }
  // An item cut off by the end of the file reads as 0, and so does
  // everything after it.
  std::uint8_t Exhaust() {
    pos_ = bytes_.size();
    return 0;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};
