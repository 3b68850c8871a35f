# Shared by the demo and test commands: one build folder, one local package root.
LUMA_BUILD_DIR="${LUMA_BUILD_DIR:-$PWD/build}"
LUMA_LOCAL_ROOT="${LUMA_LOCAL_ROOT:-$PWD/pkgroot}"

luma_install_deps() {
  bash scripts/install-deps.sh
}

luma_build() {
  cmake -S . -B "$LUMA_BUILD_DIR" -DLUMA_WERROR=ON \
    -DCMAKE_INSTALL_PREFIX="$LUMA_LOCAL_ROOT" \
    -DLUMA_UDEV_RULES_DIR="$LUMA_LOCAL_ROOT/etc/udev/rules.d" >/dev/null
  cmake --build "$LUMA_BUILD_DIR" -j "$(nproc)"
}

luma_install_local() {
  cmake --install "$LUMA_BUILD_DIR" >/dev/null
}
