# Sourced by run-tests.sh and run-game.sh: installs the Debian packages the build needs
# when any is missing (needs root or sudo). run-tests.sh adds the packages only the tests need
# in QB_TEST_PACKAGES.
QB_PACKAGES="build-essential git cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
libsdl2-dev libfreetype-dev libvorbis-dev libogg-dev libfluidsynth-dev timgm6mb-soundfont \
fonts-ipafont-gothic xvfb xauth"
# One query for every package (a query each took seconds on a busy machine); a package dpkg
# does not know is missing too.
qb_installed=$(dpkg-query -W -f='${Package} ${Status}\n' $QB_PACKAGES ${QB_TEST_PACKAGES:-} 2>/dev/null |
  awk '/ ok installed$/ { print $1 }')
qb_missing=""
for p in $QB_PACKAGES ${QB_TEST_PACKAGES:-}; do
  case " $(echo $qb_installed) " in
    *" $p "*) ;;
    *) qb_missing="$qb_missing $p" ;;
  esac
done
if [ -n "$qb_missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $qb_missing
fi
