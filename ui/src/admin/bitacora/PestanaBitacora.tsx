import { useInfiniteQuery } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { Link } from 'react-router';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Campo } from '../../common/ui/Campo';
import { useClientes } from '../../clients/api/consultas';
import { useSesion } from '../../session/sesion';
import { useVentanaAngosta } from '../../common/barraLateral';
import { cargarBitacora, FILAS_POR_PAGINA_BITACORA, type FilaBitacora, type FiltroBitacora } from '../api';
import { clavesAdmin, textoDeError, useEmpresaActual } from '../datos';
import { Cargando, Selector, instanteEnZona } from '../piezas';
import { reglas } from '../reglas';

const SIN_FILTRO: FiltroBitacora = { desde: null, hasta: null, usuario: null, cliente: null };

function Cambios({ fila }: { fila: FilaBitacora }) {
  const cambios = reglas.cambiosBitacora(fila.antes ?? null, fila.despues ?? null);
  if (!cambios.length) return <span className="text-texto-2">—</span>;
  return (
    <ul className="flex flex-col gap-0.5">
      {cambios.map((c, i) => (
        <li key={i} className="break-words">
          <span className="text-texto-2">{`${c.campo}: `}</span>
          {c.antes !== null && (
            <>
              <s className="text-texto-2">{c.antes}</s>
              {' → '}
            </>
          )}
          <span>{c.despues}</span>
        </li>
      ))}
    </ul>
  );
}

function Cliente({ fila }: { fila: FilaBitacora }) {
  if (fila.cliente_id == null) return null;
  return (
    <Link to={`/clientes/${fila.cliente_id}`} className="block text-xs text-acento hover:underline">
      {`#${fila.cliente_id} ${fila.cliente ?? '(eliminado)'}`}
    </Link>
  );
}

export function PestanaBitacora() {
  const empresa = useEmpresaActual();
  const { actual } = useSesion();
  const zona = actual?.empresa.zonaHoraria ?? null;
  const angosta = useVentanaAngosta();
  const [filtro, setFiltro] = useState<FiltroBitacora>(SIN_FILTRO);
  const [textoCliente, setTextoCliente] = useState('');
  // The client list feeds the client filter's suggestions.
  const clientes = useClientes(empresa);
  const consulta = useInfiniteQuery({
    queryKey: clavesAdmin.bitacora(empresa, filtro),
    queryFn: ({ pageParam }) => cargarBitacora(empresa, filtro, pageParam),
    initialPageParam: 0,
    getNextPageParam: (ultima, paginas) => (ultima.filas.length === FILAS_POR_PAGINA_BITACORA ? paginas.length * FILAS_POR_PAGINA_BITACORA : undefined),
    enabled: !!empresa,
  });
  const filas = useMemo(() => consulta.data?.pages.flatMap((p) => p.filas) ?? [], [consulta.data]);
  const usuarios = consulta.data?.pages[0]?.usuarios ?? [];
  const fijar = (cambios: Partial<FiltroBitacora>) => setFiltro((f) => ({ ...f, ...cambios }));

  return (
    <div className="flex flex-col gap-4">
      <div className="grid gap-3 rounded-tarjeta border border-borde bg-superficie p-4 sm:grid-cols-2 lg:grid-cols-4">
        <Campo etiqueta="Desde" type="date" value={filtro.desde ?? ''} onChange={(e) => fijar({ desde: e.target.value || null })} />
        <Campo etiqueta="Hasta" type="date" value={filtro.hasta ?? ''} onChange={(e) => fijar({ hasta: e.target.value || null })} />
        <Selector
          etiqueta="Usuario"
          opciones={[{ valor: '', etiqueta: 'Todos' }, ...(filtro.usuario && !usuarios.includes(filtro.usuario) ? [filtro.usuario] : []).concat(usuarios).map((u) => ({ valor: u, etiqueta: u }))]}
          value={filtro.usuario ?? ''}
          onChange={(e) => fijar({ usuario: e.target.value || null })}
        />
        <div>
          <Campo
            etiqueta="Cliente"
            placeholder="Folio o nombre"
            list="bitacora-clientes"
            value={textoCliente}
            onChange={(e) => {
              setTextoCliente(e.target.value);
              const cliente = reglas.filtroClienteBitacora(e.target.value, filtro.cliente);
              if (cliente !== filtro.cliente) fijar({ cliente });
            }}
          />
          <datalist id="bitacora-clientes">
            {(clientes.data ?? []).map((c) => (
              <option key={c.id} value={`${c.id} · ${c.nombre}`} />
            ))}
          </datalist>
        </div>
      </div>

      {consulta.isLoading && <Cargando texto="Cargando bitácora…" />}
      {consulta.error && !consulta.data && <Alerta texto={textoDeError(consulta.error, 'No se pudo cargar la bitácora.')} />}
      {consulta.data && filas.length === 0 && <p className="p-4 text-center text-sm text-texto-2">No hay cambios con esos filtros.</p>}
      {filas.length > 0 &&
        (angosta ? (
          <ul className="flex flex-col gap-2" aria-label="Bitácora">
            {filas.map((f) => (
              <li key={f.id} className="rounded-tarjeta border border-borde bg-superficie p-3 text-sm">
                <div className="flex items-baseline justify-between gap-2">
                  <p className="font-medium">{reglas.etiquetaAccion(f.entidad, f.accion)}</p>
                  <p className="shrink-0 text-xs text-texto-2 cifras">{instanteEnZona(f.creado_en, zona)}</p>
                </div>
                <p className="text-xs text-texto-2">{`Por: ${f.usuario ?? '—'}`}</p>
                <Cliente fila={f} />
                <div className="mt-1 text-xs">
                  <Cambios fila={f} />
                </div>
              </li>
            ))}
          </ul>
        ) : (
          <div className="overflow-x-auto rounded-tarjeta border border-borde bg-superficie">
            <table className="w-full text-sm">
              <thead className="border-b border-borde bg-superficie-2 text-left text-xs text-texto-2">
                <tr>
                  <th className="px-3 py-2 font-medium">Cuándo</th>
                  <th className="px-3 py-2 font-medium">Quién</th>
                  <th className="px-3 py-2 font-medium">Qué hizo</th>
                  <th className="px-3 py-2 font-medium">Detalle</th>
                </tr>
              </thead>
              <tbody>
                {filas.map((f) => (
                  <tr key={f.id} className="border-b border-borde align-top last:border-0">
                    <td className="whitespace-nowrap px-3 py-2 text-xs text-texto-2 cifras">{instanteEnZona(f.creado_en, zona)}</td>
                    <td className="px-3 py-2">{f.usuario ?? '—'}</td>
                    <td className="px-3 py-2">
                      <p>{reglas.etiquetaAccion(f.entidad, f.accion)}</p>
                      <Cliente fila={f} />
                    </td>
                    <td className="px-3 py-2 text-xs">
                      <Cambios fila={f} />
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        ))}
      {consulta.error && consulta.data && <Alerta texto={textoDeError(consulta.error, 'No se pudo cargar la bitácora.')} />}
      {consulta.hasNextPage && (
        <div className="flex justify-center">
          <Boton variante="secundario" ocupado={consulta.isFetchingNextPage} onClick={() => void consulta.fetchNextPage()}>
            Ver más antiguos
          </Boton>
        </div>
      )}
    </div>
  );
}
