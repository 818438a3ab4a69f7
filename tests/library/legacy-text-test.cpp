/*
 * Feeds the legacy text functions pairs of input and expected outcome, at the edge of what Latin-1
 * and a fixed-size field can hold. The same conversion is seen from three sides: on its own, while
 * storing into a field, and as a check made beforehand. Converting and storing fail by exception,
 * whereas the capacity check adds a finding to a list and returns. A null expectation in a case
 * stands for text that fits.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "compiled-level-file.hpp"
#include "legacy-text.hpp"

namespace zam {
namespace {

const char* const notLatin1 = "Legacy level strings only support Latin-1";
const char* const tooLong = "Level string exceeds its legacy field capacity";

std::string repeat(std::string_view text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

TEST(LegacyText, ConvertsTwoByteFormsToLatin1) {
    struct Case {
        Bytes utf8;
        Bytes latin1;
    };
    // The low two bits of the lead byte and the low six of the second make the character: C3 A9
    // gives 0xC0 | 0x29 = 0xE9, and C3 28 gives 0xC0 | 0x28 = 0xE8.
    const Case cases[] = {
        {"", ""},
        {Bytes("a\0b", 3), Bytes("a\0b", 3)},  // zero bytes are copied like any ASCII
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"\xC2\x80\xC3\xBF", "\x80\xFF"},
        {"\xC0\x80\xC1\xBF", Bytes("\x00\x7F", 2)},  // overlong forms give the ASCII range
        {"\xC3(", "\xE8"},                           // the second byte's marker bits are not examined
    };
    for (const auto& [utf8, latin1] : cases) EXPECT_EQ(toLatin1(utf8), latin1) << testing::PrintToString(utf8);
}

TEST(LegacyText, RefusesEverythingOutsideLatin1) {
    // Leads of longer forms, a lead with nothing after it, bare continuation bytes, and two-byte
    // forms from U+0100 (C4 80), the first character past Latin-1, up to U+07FF (DF BF).
    for (const Bytes utf8 :
         {"\xE2\x82\xAC", "ab\xC3", "\x80", "\xBF", "\xF0\x9F\x98\x80", "\xC4\x80", "\xDF\xBF", "\xFF"}) {
        try {
            toLatin1(utf8);
            ADD_FAILURE() << "accepted " << testing::PrintToString(utf8);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), notLatin1);
        }
    }
}

TEST(LegacyText, StoresTextKeepingATerminator) {
    struct Case {
        std::string text;
        std::size_t capacity;
        const char* failure;  // nullptr when the text fits
    };
    const Case cases[] = {
        {"", 16, nullptr},
        {std::string(15, 's'), 16, nullptr},
        {std::string(16, 's'), 16, tooLong},
        {std::string(127, 'm'), 128, nullptr},
        {std::string(128, 'm'), 128, tooLong},
        {repeat("\xC3\xA9", 127), 128, nullptr},  // 254 UTF-8 bytes, 127 Latin-1 characters
        {"\xE2\x82\xAC", 128, notLatin1},
    };
    for (const auto& [text, capacity, failure] : cases) {
        // Guard bytes on both sides show that nothing outside the field is touched.
        Bytes buffer(capacity + 2, '\0');
        buffer.front() = '<';
        buffer.back() = '>';
        const Bytes before = buffer;
        try {
            storeLegacyField(buffer, 1, capacity, text);
            EXPECT_EQ(failure, nullptr) << "stored " << text.size() << " bytes";
            EXPECT_EQ(buffer.front(), '<');
            EXPECT_EQ(buffer.back(), '>');
            // The field covers buffer[1] to buffer[capacity], so this is its last byte, which even
            // the longest accepted text leaves zero.
            EXPECT_EQ(buffer[capacity], '\0');
            EXPECT_EQ(decodeLatin1Field(buffer.substr(1, capacity), capacity), text);
        } catch (const std::runtime_error& e) {
            ASSERT_NE(failure, nullptr) << e.what();
            EXPECT_STREQ(e.what(), failure);
            // A refused text leaves the field as it was, with no part of the text written.
            EXPECT_EQ(buffer, before);
        }
    }
}

TEST(LegacyText, CapacityCheckTurnsFailuresIntoFindings) {
    struct Case {
        const char* field;
        std::string text;
        std::size_t capacity;
        const char* finding;  // nullptr when the text fits
    };
    const Case cases[] = {
        {"Maker", std::string(127, 'm'), 128, nullptr},
        {"Maker", std::string(128, 'm'), 128, "Maker exceeds its 127 character limit"},
        {"Maker", repeat("\xC3\xA9", 127), 128, nullptr},
        {"Maker", "\xE2\x82\xAC", 128, "Maker: Legacy level strings only support Latin-1"},
        {"Email", "\xE2\x82\xAC", 128, "Email: Legacy level strings only support Latin-1"},
        {"Sign 1 first line", std::string(15, 's'), 16, nullptr},
        {"Sign 1 first line", std::string(16, 's'), 16, "Sign 1 first line exceeds its 15 character limit"},
        {"Sign 3 second line", std::string(40, 's'), 16, "Sign 3 second line exceeds its 15 character limit"},
        {"GG theme", "", 128, nullptr},
    };
    for (const auto& [field, text, capacity, finding] : cases) {
        const Diagnostic earlier{Severity::Warning, "earlier"};
        // An earlier finding shows that the check appends and keeps what is already in the list.
        Diagnostics findings{earlier};
        checkTextCapacity(findings, field, text, capacity);
        Diagnostics expected{earlier};
        if (finding) expected.push_back({Severity::Error, finding});
        EXPECT_EQ(findings, expected) << field << " with " << text.size() << " bytes";
    }
}

}  // namespace
}  // namespace zam
