/*
 * Checks the JSON that inspect prints about a level. Some tests write a level to disk and run the
 * command, which also covers reading the file back, while others call inspectReport on a level in
 * memory. Values are compared through parsed JSON, but layout, escapes and key order are compared
 * on the raw text, since parsing would lose them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "command-line.hpp"
#include "compiled-level-file.hpp"
#include "compiled-level-writer.hpp"
#include "level-report.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

Outcome inspect(const std::filesystem::path& level) {
    std::ostringstream out, err;
    const int exitCode = runCompiler({"inspect", level.string()}, out, err);
    return {exitCode, out.str(), err.str()};
}

TEST(InspectReport, PrintsTheSmallGgLevelExactly) {
    const test::TempDir dir;
    CompiledLevel level = test::ggLevel(3, 2, 1);
    // One of the six pixels becomes a GG sign location, which leaves five of normal land. The
    // counts are listed by name, and values with a count of zero are left out.
    level.attributes[4] = 33;
    writeLevel(level, dir / "small.lev");
    const Outcome run = inspect(dir / "small.lev");
    EXPECT_EQ(run.out,
              "{\n"
              "  \"attributePixels\": 6,\n"
              "  \"dimensions\": [\n"
              "    3,\n"
              "    2\n"
              "  ],\n"
              "  \"email\": \"\",\n"
              "  \"mainPayloadBytes\": 0,\n"
              "  \"maker\": \"Anonymous\",\n"
              "  \"mode\": \"gg\",\n"
              "  \"paletteCounts\": {\n"
              "    \"GG sign location\": 1,\n"
              "    \"Normal land\": 5\n"
              "  },\n"
              "  \"parallaxBytes\": 0,\n"
              "  \"placements\": 0\n"
              "}\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(InspectReport, ReportsANormalLevelsPayloadsAndWritesLatin1MakerAsUtf8) {
    const test::TempDir dir;
    CompiledLevel level;
    level.width = 4;
    level.height = 2;
    level.attributes = Bytes(8, '\0');
    level.visualJpeg = test::jpegHeaderOnly(4, 2);
    // The extra bytes after the header make the payload longer than the bare header, and the
    // report must count them too.
    level.parallaxJpeg = test::jpegHeaderOnly(2, 2) + "tail";
    level.config.rules.parallax = true;
    level.config.maker = "Ren\xC3\xA9 \"the\" \\ maker";
    level.config.email = "a@b\tc";
    level.placements.push_back({1, 1, static_cast<std::uint8_t>(PlacementKind::StartingPlace), {}});
    writeLevel(level, dir / "normal.lev");
    // The file must hold the accented letter as the single byte E9. Without this check, a writer
    // that merely copied the two UTF-8 bytes would satisfy the report check below as well.
    ASSERT_NE(test::readFile(dir / "normal.lev").find("Ren\xE9"), std::string::npos);

    const Outcome run = inspect(dir / "normal.lev");
    // Stops the test here on failure, because parsing the empty output of a failed command would
    // throw.
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"maker\": \"Ren\xC3\xA9 \\\"the\\\" \\\\ maker\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"email\": \"a@b\\tc\""), std::string::npos) << run.out;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["mode"], "normal");
    EXPECT_EQ(report["mainPayloadBytes"], level.visualJpeg.size());
    EXPECT_EQ(report["parallaxBytes"], level.parallaxJpeg.size());
    EXPECT_EQ(report["placements"], 1);
    EXPECT_EQ(report["dimensions"], nlohmann::json::array({4, 2}));
    EXPECT_EQ(report["paletteCounts"], nlohmann::json({{"Transparent", 8}}));
}

TEST(InspectReport, CountsEveryPaletteEntryInSortedOrder) {
    CompiledLevel level = test::ggLevel(34, 2, 0);
    // 34 x 2 gives 68 pixels, so each value from 0 to 33 appears twice. Changing pixel 0 from 0 to
    // 20 then leaves one of value 0 and three of value 20, while the sum stays at 68.
    for (std::size_t i = 0; i < level.attributes.size(); ++i) level.attributes[i] = static_cast<char>(i % 34);
    level.attributes[0] = 20;  // "Air (non-transparent)" three times, "Transparent" once
    const std::string text = inspectReport(level);
    const auto report = nlohmann::json::parse(text);
    std::uint64_t sum = 0;
    for (const auto& [name, count] : report["paletteCounts"].items()) sum += count.get<std::uint64_t>();
    EXPECT_EQ(report["paletteCounts"].size(), 34u);
    EXPECT_EQ(sum, report["attributePixels"].get<std::uint64_t>());
    EXPECT_EQ(report["paletteCounts"]["Air (non-transparent)"], 3);
    EXPECT_EQ(report["paletteCounts"]["Transparent"], 1);
    EXPECT_LT(text.find("\"Air (non-transparent)\""), text.find("\"Air (transparent)\""));
    // The order has to be taken from the text, because nlohmann::json sorts object keys by default
    // and the parsed report would look sorted in any case.
    std::vector<std::string> printedNames;  // in the order the text holds them
    std::istringstream lines(text);
    // Only the palette entries start with four spaces and a quote: top-level keys are indented by
    // two, and the dimensions are bare numbers. The name begins at index 5 and runs to the next
    // quote.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("    \"", 0) == 0) printedNames.push_back(line.substr(5, line.find('"', 5) - 5));
    EXPECT_EQ(printedNames.size(), 34u);
    EXPECT_TRUE(std::is_sorted(printedNames.begin(), printedNames.end()));
    // The report ends without a newline, whereas the command's output expected in the exact test
    // above has one after the closing brace.
    EXPECT_NE(text.back(), '\n');
}

TEST(InspectReport, EmptyMapGivesAnEmptyCountsObject) {
    // A default level has no attribute pixels, and its counts must still appear as an empty object
    // rather than be dropped or set to null.
    const std::string text = inspectReport(CompiledLevel{});
    EXPECT_NE(text.find("\"paletteCounts\": {},"), std::string::npos) << text;
}

TEST(InspectReport, RefusesWhatIsNotALevel) {
    const test::TempDir dir;
    test::writeFile(dir / "text.lev", "this is not a level file, only words and more words");
    Outcome run = inspect(dir / "text.lev");
    EXPECT_EQ(run.exitCode, 1);
    // A refused file must leave standard output empty, so that no partial JSON reaches whoever
    // reads it.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: Not a ZAM v1.4 level\n");
    run = inspect(dir / "missing.lev");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "error: Could not open " + (dir / "missing.lev").string() + "\n");
}

}  // namespace
}  // namespace zam
