#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine on a virtual X display: installs
# build/windows/Fabricor-<version>-win64-setup.exe silently, starts the installed Fabricor.exe until
# its main window shows, builds a configuration's images with the installed fabricor-cli.exe and
# compares them byte for byte with the Linux build's of the same folder, then uninstalls and checks
# that the program is gone and the user's configurations are kept.
#   scripts/windows-smoke.sh LINUX_FABRICOR_CLI
set -euo pipefail
cd "$(dirname "$0")/.."
linux_cli=$1
work="$PWD/build/windows-smoke"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
installer=$(ls build/windows/Fabricor-*-win64-setup.exe)
fail() { echo "windows smoke test: $*" >&2; exit 1; }

wineboot --init >/dev/null 2>&1 || true
program="$WINEPREFIX/drive_c/Program Files/Fabricor"
wine "$installer" /S
wineserver -w
[ -f "$program/Fabricor.exe" ] && [ -f "$program/fabricor-cli.exe" ] ||
  fail "the installer did not install the programs in $program"
[ -f "$program/LANGUAGE/Deutsch.lng" ] && [ -f "$program/platforms/qwindows.dll" ] ||
  fail "the installer left out the languages or the platform plugin"

# A configuration with a name beyond ASCII, as users name them.
name="Anlage Süd"
config="$program/PROJECTS/$name"
mkdir -p "$config/bin"
cat >"$config/ParGen.xml" <<'XML'
<Par_Gen>
  <LoRa_Payload_Size>51</LoRa_Payload_Size>
  <Ethernet_IP1>192</Ethernet_IP1><Ethernet_IP2>168</Ethernet_IP2>
  <Ethernet_IP3>2</Ethernet_IP3><Ethernet_IP4>77</Ethernet_IP4>
  <MODBUS_SLAVE_IDDEVICE>17</MODBUS_SLAVE_IDDEVICE>
  <LoRa_JoinEUI>70B3D57ED0000001</LoRa_JoinEUI>
  <LoRa_Device_Address>26011BDA</LoRa_Device_Address>
  <LoRa_Network_Session_Key>000102030405060708090A0B0C0D0E0F</LoRa_Network_Session_Key>
  <LoRa_Application_Session_Key>101112131415161718191A1B1C1D1E1F</LoRa_Application_Session_Key>
  <LoRa_Application_Key>202122232425262728292A2B2C2D2E2F</LoRa_Application_Key>
</Par_Gen>
XML
cat >"$config/LoRaWAN_SetAccess.xml" <<'XML'
<LoRaWAN_Set_Access>
  <LoRaWAN_Uplink>
    <row Enable="Y" StartByte="0" NumByte="12" OnTimer="Y" Time="3600"/>
    <row Enable="Y" StartByte="12" NumByte="9" OnCMD="Y" Time="45"/>
  </LoRaWAN_Uplink>
  <LoRaWAN_Downlink>
    <row Enable="Y" StartByte="40" NumByte="4"/>
  </LoRaWAN_Downlink>
</LoRaWAN_Set_Access>
XML
cp -r "$config" "$work/linux"

# The program reaches its main window.
wine "$program/Fabricor.exe" >/dev/null 2>&1 &
shown=""
for _ in $(seq 1 60); do
  # A window of the program at least as wide as the main window.
  if xwininfo -root -tree 2>/dev/null | grep -i '("fabricor.exe"' |
    awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, "x"); if (g[1] + 0 >= 600) found = 1 } }
         END { exit !found }'; then
    shown=1
    break
  fi
  sleep 1
done
wineserver -k || true
[ -n "$shown" ] || fail "the installed Fabricor.exe showed no main window within 60 s"

# The same images on both systems.
wine "$program/fabricor-cli.exe" build "C:\\Program Files\\Fabricor\\PROJECTS\\$name" ||
  fail "the installed fabricor-cli.exe could not build the images"
"$linux_cli" build "$work/linux" >/dev/null
for image in bank1.bin bank2.bin; do
  cmp "$config/bin/$image" "$work/linux/bin/$image" ||
    fail "$image built on Windows differs from the Linux build's"
done

# Uninstalling removes the program and keeps the configurations.
wine "$program/Uninstall.exe" /S
sleep 2
wineserver -w
[ ! -f "$program/Fabricor.exe" ] || fail "the uninstaller left Fabricor.exe"
[ -f "$config/ParGen.xml" ] || fail "the uninstaller removed the user's configuration"
echo "windows smoke test: installed, started, built identical images, uninstalled"
