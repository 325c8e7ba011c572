// The credit history every view of the screen marks changes with: the credits and, for
// administrators, the audit rows of the operations that created them. Reused for a minute.
import type { SupabaseClient } from '@supabase/supabase-js';
import { useQuery } from '@tanstack/react-query';
import { claves } from '../../common/datos/claves';
import { reglasDeDatos } from '../../common/datos/reglas';
import type { HistorialCreditos, OperacionDeCredito, PrestamoHistorial } from '../../common/nucleo';
import { clienteNube } from '../../session/nube';

const MENSAJE = 'No se pudo consultar el historial de créditos.';
const PAGINA = 1000;

async function todas(consulta: (desde: number) => PromiseLike<{ data: unknown[] | null; error: { code?: string; message?: string } | null }>) {
  const filas: Record<string, unknown>[] = [];
  for (let desde = 0; ; desde += PAGINA) {
    let r;
    try {
      r = await consulta(desde);
    } catch (e) {
      throw new Error(reglasDeDatos.traducirErrorCliente({ code: '', message: e instanceof Error ? e.message : '' }, MENSAJE));
    }
    if (r.error) throw new Error(reglasDeDatos.traducirErrorCliente(r.error, MENSAJE));
    const d = (r.data ?? []) as Record<string, unknown>[];
    filas.push(...d);
    if (d.length < PAGINA) return filas;
  }
}

const numero = (v: unknown) => (v == null || v === '' ? null : Number(v));

export async function cargarHistorialCreditos(empresa: string, administrador: boolean, cliente: SupabaseClient = clienteNube()): Promise<HistorialCreditos> {
  const prestamos = (
    await todas((desde) =>
      cliente.from('disposiciones').select('id,cliente_id,fecha,capital,monto_total,saldo_pendiente,estado,notas,creado_en').eq('empresa_id', empresa).order('id').range(desde, desde + PAGINA - 1).retry(false),
    )
  ).map<PrestamoHistorial>((f) => ({
    id: Number(f.id),
    clienteId: Number(f.cliente_id),
    fecha: String(f.fecha),
    capital: Number(f.capital ?? 0),
    montoTotal: Number(f.monto_total ?? 0),
    saldoPendiente: Number(f.saldo_pendiente ?? 0),
    estado: String(f.estado ?? ''),
    notas: (f.notas as string | null) ?? null,
    creadoEn: (f.creado_en as string | null) ?? null,
  }));
  const operaciones = administrador
    ? (
        await todas((desde) =>
          cliente
            .from('auditoria')
            .select('id,entidad_id,accion,creado_en,estado_anterior:datos_antes->>estado_credito,saldo_anterior:datos_antes->>saldo_actual')
            .eq('empresa_id', empresa)
            .eq('entidad', 'cliente')
            .in('accion', ['crear', 'nueva_disposicion', 'reactivar', 'refinanciar'])
            .order('id')
            .range(desde, desde + PAGINA - 1)
            .retry(false),
        )
      ).map<OperacionDeCredito>((f) => ({
        clienteId: Number(f.entidad_id),
        accion: String(f.accion),
        creadoEn: (f.creado_en as string | null) ?? null,
        estadoAnterior: (f.estado_anterior as string | null) ?? null,
        saldoAnterior: numero(f.saldo_anterior),
      }))
    : [];
  return { prestamos, operaciones };
}

export function useHistorialCreditos(empresa: string, administrador: boolean) {
  return useQuery({
    queryKey: [...claves.historiales(empresa), 'creditos', administrador],
    queryFn: () => cargarHistorialCreditos(empresa, administrador),
    staleTime: 60_000,
  });
}
