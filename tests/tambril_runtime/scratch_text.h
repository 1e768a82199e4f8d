// Shared pieces of the run-time layer tests: a fixture that runs each test
// inside a fresh scratch directory (the current directory for the test's
// duration, so plain names resolve there) with INOUTRES clear, and a TEXT
// whose host file is released at scope exit even when an assertion failed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "io_result.h"
#include "program_run.h"
#include "text_file.h"

class InScratchDir : public ::testing::Test {
 protected:
  InScratchDir() {
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) previous_ = here;
    if (chdir(dir.path().c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir.path();
    INOUTRES = 0;
  }
  ~InScratchDir() override {
    INOUTRES = 0;
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_;
  }

  test_support::ScratchDir dir;

 private:
  std::string previous_;
};

struct OwnedText {
  explicit OwnedText(const std::string& name) { ASSIGN(f, name.c_str()); }
  ~OwnedText() {
    if (f.MODE != FileMode::CLOSED) host::close(f.HANDLE);
  }
  OwnedText(const OwnedText&) = delete;
  OwnedText& operator=(const OwnedText&) = delete;

  TEXT f;
};
