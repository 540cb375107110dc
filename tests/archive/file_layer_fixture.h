// Tests that read through the file layer: a known key, no archive left open from
// another test, and a scratch folder to read from.
#pragma once

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "kit/file.h"

class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::set_archive_extension("pet");
        ASSERT_TRUE(kit::set_archive_key_string("TESTKEY"));
        kit::close_archives();
    }
    void TearDown() override { kit::close_archives(); }
    TempDir dir;
};
