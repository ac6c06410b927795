# Shared by scripts/run and scripts/test: install what is missing, then build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

instala_paquetes() {
  local faltan=()
  while read -r p; do
    [[ -z "$p" || "$p" == \#* ]] && continue
    dpkg -s "$p" >/dev/null 2>&1 || faltan+=("$p")
  done < "$ROOT/scripts/packages.txt"
  if ((${#faltan[@]})); then
    echo "Installing: ${faltan[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}"
  fi
}

compila() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}
