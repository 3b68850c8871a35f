# Shared by the demo, test and package commands: one build folder, one local
# package root. The build is made for the system's package root, so that the
# Debian package comes from the same build; the local install moves it to
# ./pkgroot, and the programs run there with LUMA_K90_ROOT naming it.
LUMA_BUILD_DIR="${LUMA_BUILD_DIR:-$PWD/build}"
LUMA_LOCAL_ROOT="${LUMA_LOCAL_ROOT:-$PWD/pkgroot}"
LUMA_SYSTEM_ROOT=/opt/luma-k90
# What luma_build builds: every target unless a target is named.
LUMA_BUILD_TARGET="${LUMA_BUILD_TARGET:-}"

luma_install_deps() {
  bash scripts/install-deps.sh
}

luma_build() {
  cmake -S . -B "$LUMA_BUILD_DIR" -DLUMA_WERROR=ON \
    -DCMAKE_INSTALL_PREFIX="$LUMA_SYSTEM_ROOT" \
    -DLUMA_UDEV_RULES_DIR:STRING=etc/udev/rules.d "$@" >/dev/null
  cmake --build "$LUMA_BUILD_DIR" -j "$(nproc)" ${LUMA_BUILD_TARGET:+--target "$LUMA_BUILD_TARGET"}
}

luma_install_local() {
  cmake --install "$LUMA_BUILD_DIR" --prefix "$LUMA_LOCAL_ROOT" >/dev/null
}
