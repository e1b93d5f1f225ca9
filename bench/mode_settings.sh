# The System.ini of each drawing mode, for the scripts that run the whole game in every mode
# (sourced, not run): Direct3D 32 in a window (the demo's own choice), the others in full screen,
# where every depth is allowed.
# ini MODE: the file's text for d3d32, d3d16, dd32, dd16 or dd8.
ini() {
  case $1 in
    d3d32) printf 'Direct3D=1\nWindowMode=1\nBpp=0\n' ;;
    d3d16) printf 'Direct3D=1\nWindowMode=0\nBpp=16\n' ;;
    dd32) printf 'Direct3D=0\nWindowMode=0\nBpp=32\n' ;;
    dd16) printf 'Direct3D=0\nWindowMode=0\nBpp=16\n' ;;
    dd8) printf 'Direct3D=0\nWindowMode=0\nBpp=8\n' ;;
  esac
  printf 'VSync=2\nD3D_FontCache=0\nDD_FontCache=1\nDD_VideoStretch=0\nShowFps=1\nFreeStage=\nEnglish=0\nExit\n'
}
