#pragma once
// A whole environment on the headless screen, driven by a script, as
// `trov --headless --script=FILE` runs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "shell/application.h"

namespace vetlan {

class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vetlan-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Writes a program file in code page 866 (the text is UTF-8 here).
    std::string writeProgram(const std::string& name, const std::string& utf8);

    // Starts the environment on `args` and runs the script until the main loop
    // ends. The script's state and shot files land in the test's folder.
    void runScript(const std::string& script, std::vector<std::string> args = {});
    // The same start without running, for a test that watches the run.
    void startScript(const std::string& script, std::vector<std::string> args = {});

    nlohmann::json readState(const std::string& name) const {
        std::ifstream in(path(name));
        return nlohmann::json::parse(in);
    }

    std::filesystem::path dir;
    std::unique_ptr<Application> app;
};

}  // namespace vetlan
