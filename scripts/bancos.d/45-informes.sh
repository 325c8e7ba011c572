#!/usr/bin/env bash
# Speed of dashboard_resumen, atrasados_lista and informes_semana on generated businesses
# of up to 5,000 clients with three years of weekly history. The figures written down are
# in docs/informes.md.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
banco="$raiz/build/nativo/server/informes_banco"
[[ -x "$banco" ]] || { echo "Falta $banco (make build)"; exit 1; }
echo "== Informes sobre empresas generadas (mediana y peor de 15 llamadas; la primera llena lo guardado)"
"$banco"
