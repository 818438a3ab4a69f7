// The project file's text both ways, for a project with every setting and 16 sign records.

#include <benchmark/benchmark.h>

#include <string>

#include "project-file.hpp"

namespace {

zam::LevelProject fullProject() {
    zam::LevelProject project;
    project.projectPath = "/levels/bench.videvodo.json";
    project.attributesPath = "/levels/bench.tga";
    project.visualPath = "/levels/bench.jpg";
    project.config.maker = "A maker of levels";
    // The first string is UTF-8 with one two-byte letter, so its 9 characters take 10 bytes and
    // the text holds more than plain ASCII.
    for (int i = 0; i < 16; ++i) project.config.gg.signTexts.push_back({"Caf\xC3\xA9 sign", std::string(15, 'a')});
    return project;
}

void projectJsonBench(benchmark::State& state) {
    const zam::LevelProject project = fullProject();
    // DoNotOptimize uses the otherwise discarded result, so the compiler cannot drop the call
    // being timed.
    for (auto _ : state) benchmark::DoNotOptimize(zam::projectJson(project, project.projectPath));
}
BENCHMARK(projectJsonBench)->Name("projectJson");

void parseProjectBench(benchmark::State& state) {
    const zam::LevelProject project = fullProject();
    // The text is made once, before the loop, so the timing covers parsing without the cost of
    // writing it.
    const std::string text = zam::projectJson(project, project.projectPath);
    for (auto _ : state) benchmark::DoNotOptimize(zam::parseProject(text, project.projectPath));
}
BENCHMARK(parseProjectBench)->Name("parseProject");

}  // namespace
