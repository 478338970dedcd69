# Debian packages the project needs to build, test and run; sourced by run.sh, test.sh
# and package.sh.
C_TAMRIK_PACKAGES=(
  cmake g++ make pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-translations-l10n
  libsqlite3-dev sqlite3
  libzip-dev
  fonts-liberation fonts-dejavu fonts-wine
  libbenchmark-dev libxlsxwriter-dev unzip
  xvfb xauth xdotool imagemagick poppler-utils
  # The icon's pictures are drawn from its SVG at build time; the installed tree's
  # desktop entry and AppStream metadata are checked by the tests.
  librsvg2-bin desktop-file-utils appstream
  # The exports are checked as LibreOffice shows them; Carlito stands in for the
  # spreadsheets' default font, so that column widths read as written.
  libreoffice-writer-nogui libreoffice-calc-nogui fonts-crosextra-carlito
)

# What package.sh needs besides: CPack's dependency reckoning (dpkg-shlibdeps and
# file) and the package's check.
C_TAMRIK_PACKAGE_TOOLS=(dpkg-dev file lintian)

# Installs the project's packages and any further ones named as arguments.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${C_TAMRIK_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Install them with:"
    echo "sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
}
