# The service's SQL runs on SQLite and on PostgreSQL: forms only SQLite accepts are written
# through server/src/datos/dialecto.hpp (docs/postgres.md). This layer finds them in the
# SQL texts of server/src outside the data layer; a line (or the line after one) that
# chooses by engine (Motor::sqlite) is the SQLite branch of such a choice.
set -euo pipefail
[[ -d server/src ]] || { echo "Sin servicio (server/src): nada que revisar."; exit 0; }
patron='INSERT OR (IGNORE|REPLACE)|json_(each|group_array|object|array|extract)\(|sqlite_master|pragma_|PRAGMA |COLLATE NOCASE|INDEXED BY|[^A-Za-z_]rowid[^A-Za-z_]|(julianday|datetime|strftime|unixepoch)\(|[^A-Za-z_]IFNULL\(|[^A-Za-z_]IS (NOT )?[0-9]'
hallados=$(
  find server/src -name '*.cpp' -o -name '*.hpp' -o -name '*.inc' | grep -v '^server/src/datos/' | sort |
    while read -r archivo; do
      awk -v archivo="$archivo" -v patron="$patron" '
        # Inside a raw SQL text of a migration: its SQLite text is allowed to be SQLite.
        /R"sql\(/ { enCrudo = 1 }
        {
          linea = $0
          sinComentario = linea
          sub(/^[[:space:]]*\/\/.*/, "", sinComentario)
          if (!enCrudo && sinComentario ~ /"/ && sinComentario ~ patron && linea !~ /Motor::sqlite/ && anterior !~ /Motor::sqlite/ && linea !~ /std::strftime/)
            printf "%s:%d: %s\n", archivo, FNR, linea
          anterior = linea
        }
        /\)sql"/ { enCrudo = 0 }
      ' "$archivo"
    done
)
if [[ -n "$hallados" ]]; then
  echo "SQL que solo acepta SQLite (usar datos/dialecto.hpp; docs/postgres.md):"
  echo "$hallados"
  exit 1
fi
echo "El SQL del servicio no usa formas solo de SQLite."
