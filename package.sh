#!/usr/bin/env bash
# Installs what is missing, builds Release in build-package/ and makes the Debian
# package there with CPack; lintian checks it when the package is made.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages "${C_TAMRIK_PACKAGE_TOOLS[@]}"

# Debian's hardening flags for the compiler and the linker.
export CXXFLAGS="${CXXFLAGS:-$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)}"
export LDFLAGS="${LDFLAGS:-$(dpkg-buildflags --get LDFLAGS)}"

# Only the programs and their installed files are built: without the skip, CPack's
# install step would first build every test as well.
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DC_TAMRIK_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build-package -j"$(nproc)" --target c_tamrik c_tamrik-cli c_tamrik_install_files
rm -f build-package/c-tamrik_*.deb
(cd build-package && cpack -G DEB)

deb=$(ls build-package/c-tamrik_*.deb)
echo "Package: $deb"
# Errors fail the script; warnings are shown.
lintian --fail-on error "$deb"
