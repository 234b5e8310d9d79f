#!/bin/bash
# Regenerates the golden pictures of the picture tests (tests/fixtures/pictures/) from the
# current player, on purpose: look at every picture before committing it.
# Usage: scripts/update-golden.sh [BUILD_DIR]   (default build/debug)
set -eu
BUILD=${1:-build/debug}
cmake --build "$BUILD" --target yoxplayer test_render_render
export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0"
YOX_UPDATE_FIXTURES=1 "$BUILD/tests/test_render_render" --gtest_filter='PictureGolden.*'
YOX_UPDATE_GOLDEN=1 "$BUILD/tests/test_render_render" --gtest_filter='*PictureGoldenTest*'
echo "golden pictures rewritten in tests/fixtures/pictures/: look at them before committing"
