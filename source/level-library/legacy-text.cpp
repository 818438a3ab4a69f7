#include "legacy-text.hpp"

#include <stdexcept>

namespace zam {

namespace {

[[noreturn]] void notLatin1() { throw std::runtime_error("Legacy level strings only support Latin-1"); }

}  // namespace

std::string toLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        if (lead < 0x80) {
            latin1.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // Only two-byte sequences can name a Latin-1 character. Lenient on purpose: overlong forms are
        // accepted and the second byte's marker bits are not examined.
        if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) notLatin1();
        const unsigned character = ((lead & 0x1Fu) << 6) | (static_cast<std::uint8_t>(utf8[i + 1]) & 0x3Fu);
        if (character > 0xFF) notLatin1();
        latin1.push_back(static_cast<char>(character));
        i += 2;
    }
    return latin1;
}

void storeLegacyField(Bytes& buffer, std::size_t offset, std::size_t capacity, std::string_view text) {
    const std::string encoded = toLatin1(text);
    // The game reads fields as zero-terminated, so the last byte always stays zero.
    if (encoded.size() >= capacity) throw std::runtime_error("Level string exceeds its legacy field capacity");
    buffer.replace(offset, encoded.size(), encoded);
}

void checkTextCapacity(Diagnostics& findings, std::string_view fieldName, std::string_view text, std::size_t capacity) {
    std::string encoded;
    try {
        encoded = toLatin1(text);
    } catch (const std::runtime_error& error) {
        findings.push_back({Severity::Error, std::string(fieldName) + ": " + error.what()});
        return;
    }
    if (encoded.size() >= capacity) {
        findings.push_back({Severity::Error, std::string(fieldName) + " exceeds its " + std::to_string(capacity - 1) +
                                                 " character limit"});
    }
}

}  // namespace zam
