#!/usr/bin/env bash
# Installs the image transfer tool into a temporary package root, starts the
# installed application under Xvfb with a temporary HOME and a picture file
# named on its command line (as its desktop entry passes one), waits for its
# window to show that picture and saves a screenshot of the screen it is on.
#   window_smoke_test.sh <build folder of imagetool> <screenshot.png>
set -euo pipefail
build="$1"
shot="$2"
convert_tool="$(command -v convert-im6.q16 || command -v convert)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"

cmake -DCMAKE_INSTALL_PREFIX="$root" -P "$build/cmake_install.cmake" >/dev/null
entry="$root/share/applications/luma-k90-imagetransfertool.desktop"
exe="$(sed -n 's/^Exec="\(.*\)" %f$/\1/p' "$entry")"
[ -x "$exe" ] || { echo "desktop entry names no installed program: $exe"; exit 1; }
grep -q "<string>LUMA-K90_ImageTransferTool</string>" "$(dirname "$exe")/../Info.plist"

"$convert_tool" -size 64x48 xc:red "png:$work/red picture.png"

cat > "$work/inside.sh" <<INSIDE
set -u
export HOME="$work/home"
mkdir -p "\$HOME"
"$exe" "$work/red picture.png" > "$work/app.log" 2>&1 &
app=\$!
pixel() { "$convert_tool" "$work/screen.xwd" -format "%[pixel:p{\$1,\$2}]" info: 2>/dev/null; }
shown=no
for _ in \$(seq 1 100); do
  sleep 0.2
  kill -0 \$app 2>/dev/null || break
  xwd -root -silent -out "$work/screen.xwd" || continue
  # The window is centred; its middle is the picture area, which shows the
  # red picture, while the screen around it stays black.
  if case "\$(pixel 512 384)" in red|"srgb(255,0,0)") true ;; *) false ;; esac && case "\$(pixel 2 2)" in black|"srgb(0,0,0)") true ;; *) false ;; esac; then
    shown=yes
    break
  fi
done
alive=no
kill -0 \$app 2>/dev/null && alive=yes
kill \$app 2>/dev/null
wait \$app 2>/dev/null
echo "shown=\$shown alive=\$alive"
[ \$shown = yes ] && [ \$alive = yes ]
INSIDE

status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" || status=$?
if [ -f "$work/screen.xwd" ]; then
  "$convert_tool" "xwd:$work/screen.xwd" "png:$shot"
  echo "screenshot: $shot"
fi
[ $status -eq 0 ] || { cat "$work/app.log"; exit 1; }
