// The fixture every screen and catalogue test starts from: the test platform, a clean
// program and helpers to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shell/reset_program.h"
#include "support/test_platform.h"
#include "ui/screen.h"

namespace velkor {

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tp = &installTestPlatform();
        resetProgram();
    }
    TestTerminal& term() { return tp->terminal; }
    TestSound& sound() { return tp->sound; }
    // Text of an absolute screen row, and of a working-window row.
    static std::string screenRow(int row) { return screenRowText(row); }
    static std::string windowRow(int row) { return screenRowText(row + 1); }
    // Text of absolute columns [from, to] of a screen row.
    static std::string screenText(int row, int from, int to) {
        return screenRowText(row).substr(static_cast<std::size_t>(from - 1),
                                         static_cast<std::size_t>(to - from + 1));
    }
    TestPlatform* tp = nullptr;
};

} // namespace velkor
