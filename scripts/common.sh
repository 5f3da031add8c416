# Shared by scripts/play and scripts/test: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Parallel jobs for builds and test runs; TAPFORT_JOBS caps them on a shared machine.
JOBS="${TAPFORT_JOBS:-$(nproc)}"
PACKAGES=(cmake ninja-build g++ pkg-config libglfw3-dev libgles-dev libegl-dev libglm-dev
          nlohmann-json3-dev libstb-dev fonts-dejavu-core libcurl4-openssl-dev libgtest-dev
          libbenchmark-dev libcpp-httplib-dev xvfb xauth libgl1-mesa-dri libglx-mesa0
          clang-format clang-14 libclang-rt-14-dev emscripten nodejs chromium fonttools
          libopenal-dev libopenal1 zlib1g-dev ffmpeg python3-brotli)

# emscripten's tools find their node modules (acorn) here.
export NODE_PATH=/usr/share/nodejs

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
    sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
  else
    echo "cannot install packages: run as root:  ${cmd[*]}" >&2
    exit 1
  fi
}

build_preset() {
  local preset="$1"
  cmake --preset "$preset" -S "$ROOT" >/dev/null
  cmake --build "$ROOT/build/$preset" -j "$JOBS"
}

# The browser test's node packages, pinned by tests/web/package-lock.json.
install_web_test_packages() {
  local dir="$ROOT/tests/web"
  # Debian ships npm apart from node; other node packages bring their own.
  if ! command -v npm >/dev/null 2>&1; then
    PACKAGES=(npm)
    install_missing
  fi
  if [ ! -d "$dir/node_modules/puppeteer-core" ] ||
     [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}
