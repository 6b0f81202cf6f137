#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing.
# As root it runs apt-get itself; otherwise it prints the one line to run.
# Packages named as arguments are needed too (`make deb` names its tools).
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev nlohmann-json3-dev
  console-cyrillic
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Vetlan needs these Debian packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
