#pragma once
// The scrambled text file: a 4-byte rolling hash (most significant byte
// first) of the stored bytes, then the UTF-8 text with each byte combined by
// exclusive or with the key's UTF-8 bytes in turn (the key repeats). Without
// a key the file is the plain text with no header.
//
// The hash is taken over the scrambled bytes, so it catches a damaged file
// but not a wrong key: reading therefore also checks the decoded text (valid
// UTF-8, and whatever the caller's check asks, such as parsing as JSON) and
// reports failure instead of returning garbage.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace corvel {

class WeakEncrypter {
 public:
  /// Multiplier of the rolling hash: hash = hash * kHashMultiplier + byte,
  /// kept to 32 bits.
  static constexpr std::uint32_t kHashMultiplier = 31;
  /// The error of a file whose hash or decoded text does not check out.
  static constexpr std::string_view kHashError = "hash value not match.";

  /// Accepts or refuses a decoded text (true: it is what the caller expects).
  using TextCheck = std::function<bool(std::string_view text)>;

  /// The rolling hash of `bytes`.
  static std::uint32_t Hash(std::string_view bytes);
  /// The file's bytes for `text`. No key (nullopt) gives the plain text, with
  /// a warning; an empty key is the caller's mistake and gives nothing.
  static std::optional<std::string> Encrypt(std::string_view text, const std::optional<std::string>& key);
  /// The text of a file's bytes, or nothing when they are shorter than the
  /// header, the hash does not match, or the decoded bytes are not UTF-8.
  /// Without a key the whole data is the text (still at least 4 bytes).
  static std::optional<std::string> Decrypt(std::string_view data, const std::optional<std::string>& key);

  /// Writes the scrambled `text` to `path` (relative to the data folder,
  /// atomically). Returns the error, or nothing on success. Never throws.
  static std::optional<std::string> Save(std::string_view text, const std::optional<std::string>& key,
                                         std::string_view path);
  /// Writes `object` as compact JSON, scrambled.
  static std::optional<std::string> SaveJson(const nlohmann::ordered_json& object,
                                             const std::optional<std::string>& key, std::string_view path);
  /// Reads `path` into `text` (cleared first). Returns the error, or nothing
  /// on success: a missing file, an empty key, `kHashError` for a damaged
  /// file, a wrong key, or a text `check` refuses.
  static std::optional<std::string> Load(const std::optional<std::string>& key, std::string_view path,
                                         std::string& text, const TextCheck& check = {});
  /// Reads `path` as a JSON document into `object`; a text that does not
  /// parse is `kHashError` (a wrong key decodes to something that is not JSON).
  static std::optional<std::string> LoadJson(const std::optional<std::string>& key, std::string_view path,
                                             nlohmann::json& object);
};

/// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

}  // namespace corvel
