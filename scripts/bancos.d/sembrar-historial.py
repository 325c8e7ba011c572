# Writes a large ledger straight into a running service's database (SQLite, WAL) for the
# history and analysis benchmarks: N weekly clients with W weeks of records up to a Sunday
# (about one miss in eight), and one client with R weekly records applied to its credit.
# Usage: sembrar-historial.py BASE EMPRESA CLIENTES SEMANAS ULTIMO_DOMINGO REGISTROS
import datetime
import sqlite3
import sys

base, empresa = sys.argv[1], sys.argv[2]
clientes, semanas, registros = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[6])
ultimo = datetime.date.fromisoformat(sys.argv[5])
db = sqlite3.connect(base, timeout=60)
PRIMER_FOLIO = 100000


def semana(k, total):
    return (ultimo - datetime.timedelta(days=7 * (total - 1 - k))).isoformat()


def cliente(folio, nombre, estado, inicio, saldo):
    return (empresa, folio, nombre, estado, saldo, (ultimo + datetime.timedelta(days=7)).isoformat(), 'Semanal',
            inicio, 500000, 500000, 25000, inicio + 'T16:00:00Z')


filas_clientes, filas_pagos = [], []
for i in range(1, clientes + 1):
    estado = 'Liquidado' if i % 20 == 0 else 'Buro' if i % 50 == 7 else 'Activo'
    inicio = (ultimo - datetime.timedelta(days=7 * (semanas - 1) + 3)).isoformat()
    filas_clientes.append(cliente(PRIMER_FOLIO + i, f'Cliente {i:05d}', estado, inicio, 0 if estado == 'Liquidado' else 150000))
    for k in range(semanas):
        falta = (i * 7919 + k * 104729) % 100 < 12
        f = semana(k, semanas)
        filas_pagos.append((empresa, (PRIMER_FOLIO + i) * 1000 + k, PRIMER_FOLIO + i, f, None if falta else f,
                            'Falta' if falta else 'Pago', 0 if falta else 25000, 'cobrador' if i % 3 == 0 else 'dueno'))
# The long client: a miss every tenth week, caught up with a double payment the week after.
largo = PRIMER_FOLIO + clientes + 1
inicio_largo = (ultimo - datetime.timedelta(days=7 * (registros - 1) + 3)).isoformat()
pagado = 0
for k in range(registros):
    falta, doble = k % 10 == 4, k % 10 == 5
    monto = 0 if falta else 50000 if doble else 25000
    pagado += monto
    f = semana(k, registros)
    filas_pagos.append((empresa, largo * 10000 + k, largo, f, None if falta else f, 'Falta' if falta else 'Pago', monto, 'dueno'))
total = 25000 * registros + 100000
filas_clientes.append(cliente(largo, 'Cliente con historia larga', 'Activo', inicio_largo, total - pagado))

db.executemany('INSERT INTO clientes (empresa_id, id, nombre, estado_credito, saldo_actual, proxima_fecha, frecuencia_pago, '
               'fecha_inicio_credito, capital_inicial, monto_inicial, pago_minimo, creado_en) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)',
               filas_clientes)
db.execute("INSERT INTO disposiciones (empresa_id, id, cliente_id, fecha, capital, monto_total, saldo_pendiente, estado, "
           "origen, creado_en, fecha_orden, secuencia) SELECT empresa_id, id, id, fecha_inicio_credito, 500000, 650000, "
           "saldo_actual, CASE WHEN saldo_actual > 0 THEN 'Activa' ELSE 'Liquidada' END, 'alta', creado_en, "
           "fecha_inicio_credito, id FROM clientes WHERE empresa_id = ? AND id > ?", (empresa, PRIMER_FOLIO))
db.execute('UPDATE disposiciones SET capital = ?, monto_total = ?, plazo_objetivo_periodos = ? WHERE empresa_id = ? AND id = ?',
           (total, total, registros, empresa, largo))
db.executemany("INSERT INTO pagos (empresa_id, id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, capturado_por, "
               "capturado_en, fecha_orden, secuencia, origen) VALUES (?,?,?,?,?,?,?,?,?||'T18:00:00Z',?,?,'cobranza')",
               [(e, i, c, f, r, s, m, u, f, f, i) for (e, i, c, f, r, s, m, u) in filas_pagos])
db.execute('INSERT INTO asignaciones_abono (empresa_id, pago_id, disposicion_id, monto) SELECT empresa_id, id, cliente_id, '
           'monto_abonado FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND monto_abonado > 0', (empresa, largo))
db.execute("INSERT INTO movimientos_cuenta (empresa_id, id, cliente_id, fecha, tipo, monto, naturaleza, secuencia) "
           "VALUES (?, ?, ?, ?, 'Crédito inicial', ?, 'cargo', ?)", (empresa, largo, largo, inicio_largo + 'T09:00:00Z', total, largo))
db.commit()
db.execute('ANALYZE')
print(largo, len(filas_pagos))
