#!/usr/bin/env bash
# make windows: one zip with tandara.exe and the interface (ui/dist), ready to unpack and run
# on a Windows PC: build/tandara-morvik-windows-VERSION.zip.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
cd "$raiz"
[[ -f ui/dist/index.html ]] || { echo "Falta la interfaz compilada (ui/dist); corre make interfaz" >&2; exit 1; }
bash scripts/windows/compilar.sh
version=$(head -1 VERSION)
carpeta=build/windows/paquete/Tandara\ Morvik
rm -rf build/windows/paquete && mkdir -p "$carpeta"
cp build/windows/bin/tandara.exe "$carpeta/"
cp -r ui/dist "$carpeta/interfaz"
cat > "$carpeta/LEEME.txt" <<TEXTO
Tandara Morvik $version para Windows

Abre tandara.exe. El programa inicia su servicio en esta PC (http://127.0.0.1:47615) y abre
tu navegador en él; la ventanita "Tandara Morvik" queda abierta mientras lo usas y al
cerrarla termina el programa. Si lo abres otra vez, sólo se abre de nuevo el navegador.

Tus datos quedan en %LOCALAPPDATA%\\com.morvikforge.tandara\\nube, sólo para tu usuario.
Los respaldos van a Documentos\\Tandara 2.0 Respaldos y las exportaciones a Descargas.
Para entrar a la empresa de demostración: admin@demo.example / demo1234.
TEXTO
# CR LF for Notepad.
sed -i 's/$/\r/' "$carpeta/LEEME.txt"
salida=$raiz/build/tandara-morvik-windows-$version.zip
rm -f "$salida"
(cd build/windows/paquete && zip -qr -9 "$salida" "Tandara Morvik")
echo "Paquete de Windows: ${salida#$raiz/} ($(du -h "$salida" | cut -f1))"
