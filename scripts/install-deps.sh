#!/usr/bin/env bash
# Installs the build tools and libraries that are missing (Debian 12, as root).
set -euo pipefail
# poppler-utils: the print tests read their PDF files back with pdftotext;
# fonts-liberation: the faces that stand in for Arial, Times New Roman and Courier New;
# ninja-build: builds a new build folder (scripts/build.sh).
packages=(cmake g++ make ninja-build ccache libgtest-dev qt6-base-dev libgl1-mesa-dev poppler-utils fonts-liberation)
# Package names given as arguments are installed instead (the fuzz stage's clang).
if (($#)); then packages=("$@"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
