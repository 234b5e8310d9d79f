#!/bin/bash
# yoxfont from the outside: help, the fonts and images it writes for DejaVu Sans and
# WenQuanYi Micro Hei, its options, and the exit codes of failures.
# Usage: yoxfont_cli_test.sh BUILD_DIR
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
YOXFONT=$(realpath -m "${YOXFONT:-$1/tools/yoxfont/yoxfont}")
if [ ! -x "$YOXFONT" ]; then
    echo "FAIL: no yoxfont at $YOXFONT"
    exit 1
fi
DEJAVU=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
WQY=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
PNG="python3 $HERE/pngcheck.py"
source "$HERE/cli_lib.sh"

# Help.
expect_status 0 "$YOXFONT" --help
grep -q '^usage: yoxfont' "$WORK/out.txt" || fail "--help shows no usage"
grep -q 'Exit status: 0 done, 1 failure, 2 bad arguments' "$WORK/out.txt" || fail "--help: exit codes"
expect_status 0 "$YOXFONT" -h

# Bad arguments: 2.
cd "$WORK" || exit 1
for args in "" "$DEJAVU" "$DEJAVU 12" "$DEJAVU 0 a.fnt" "$DEJAVU 401 a.fnt" "$DEJAVU x a.fnt" \
    "--bogus $DEJAVU 12 a.fnt" "--range 9-3 $DEJAVU 12 a.fnt" "--range 65 $DEJAVU 12 a.fnt" \
    "--hanzi 0 $DEJAVU 12 a.fnt" "--hanzi 4000 $DEJAVU 12 a.fnt" "--texture 0x5 $DEJAVU 12 a.fnt" \
    "--texture 64 $DEJAVU 12 a.fnt" "$DEJAVU 12 a.fnt extra" "--image a.fnt $DEJAVU 12 a.fnt" \
    "$DEJAVU 12 a.fnt --range"; do
    # shellcheck disable=SC2086
    expect_status 2 "$YOXFONT" $args
done
[ -e a.fnt ] && fail "a refused command wrote a.fnt"

# Failures: 1.
printf 'not a face' >bad.ttf
mkdir ro && chmod a-w ro
expect_status 1 "$YOXFONT" missing.ttf 12 a.fnt
expect_status 1 "$YOXFONT" bad.ttf 12 a.fnt
expect_status 1 "$YOXFONT" --chars "中文" "$DEJAVU" 12 a.fnt
expect_status 1 "$YOXFONT" --fixed --texture 64x64 --hanzi 100 "$WQY" 24 a.fnt
grep -q 'do not fit in 64 x 64' "$WORK/err.txt" || fail "--fixed: $(cat "$WORK/err.txt")"
if [ "$(id -u)" -ne 0 ]; then
    expect_status 1 "$YOXFONT" "$DEJAVU" 12 ro/a.fnt
fi
printf '\xff\xfe' >notutf8.txt
expect_status 1 "$YOXFONT" --chars-file notutf8.txt "$DEJAVU" 12 a.fnt
[ -e a.fnt ] && fail "a failed command wrote a.fnt"

# DejaVu Sans, default characters (31..127: 95 printable ones in the face).
expect_status 0 "$YOXFONT" -v "$DEJAVU" 24 dv.fnt
grep -q '24 px: 95 glyphs, 2 missing, 512x512 -> dv.fnt, dv.png' "$WORK/err.txt" ||
    fail "DejaVu summary: $(cat "$WORK/err.txt")"
[ -s dv.fnt ] || fail "no dv.fnt"
[ "$($PNG size dv.png)" = "512 512" ] || fail "dv.png is not 512 x 512"
grep -qa 'DejaVu Sans' dv.fnt || fail "dv.fnt lacks its face name"
grep -qa 'dv.png' dv.fnt || fail "dv.fnt lacks its image name"
# Without --verbose and without a terminal: silent.
expect_status 0 "$YOXFONT" "$DEJAVU" 24 quiet.fnt
[ -s "$WORK/err.txt" ] && fail "yoxfont wrote to a non-terminal without --verbose"
cmp -s dv.png quiet.png || fail "the same font twice gave different images"

# WenQuanYi Micro Hei: ASCII, 500 common Chinese characters and a character file; the
# texture grows from 256 x 256; image and recorded names chosen.
printf '汉字测试\n€\n' >chars.txt
WQ_ARGS=(--range 32-126 --hanzi 500 --chars-file chars.txt --texture 256x256
    --image img/wq_image.png --texture-name fonts/wq_image.png
    --face-name "WenQuanYi Micro Hei" --font-file wqy.ttc --bold --frame "$WQY" 20 wq.fnt)
expect_status 1 "$YOXFONT" "${WQ_ARGS[@]}"
grep -q "cannot write 'img/wq_image.png'" "$WORK/err.txt" || fail "missing folder: $(cat "$WORK/err.txt")"
[ -e wq.fnt ] && fail "wq.fnt written although its image could not be"
mkdir img
expect_status 0 "$YOXFONT" -v "${WQ_ARGS[@]}"
# 95 + 500 + "€" and the three of "汉字测试" that are not among the 500 ("测" is);
# progress lines every quarter.
grep -q '20 px: 599 glyphs, 0 missing' "$WORK/err.txt" || fail "WQY summary: $(cat "$WORK/err.txt")"
grep -q '599/599 glyphs' "$WORK/err.txt" || fail "no progress on stderr with --verbose"
[ -s img/wq_image.png ] || fail "no img/wq_image.png"
[ -e wq.png ] && fail "wq.png written although --image names another file"
size=$($PNG size img/wq_image.png)
[ "$size" = "512 512" ] || [ "$size" = "1024 512" ] || fail "WQY texture is $size"
grep -qa 'fonts/wq_image.png' wq.fnt || fail "wq.fnt lacks the recorded image name"
grep -qa 'wqy.ttc' wq.fnt || fail "wq.fnt lacks the recorded font file"

# A system face by name.
expect_status 0 "$YOXFONT" -v --system --chars "Sys" "DejaVu Sans" 16 sys.fnt
grep -q 'DejaVu Sans (.*DejaVuSans.*) 16 px: 3 glyphs' "$WORK/err.txt" || fail "system: $(cat "$WORK/err.txt")"

if [ "$FAILS" -ne 0 ]; then
    echo "$FAILS failure(s)"
    exit 1
fi
echo "yoxfont: all checks passed"
