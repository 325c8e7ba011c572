import { Printer, RefreshCw } from 'lucide-react';
import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { Boton } from '../common/ui/Boton';
import { Dialogo } from '../common/ui/Dialogo';
import { guardarConfiguracionTicket, leerConfiguracionTicket } from './configuracion';
import { hostDeImpresion, imprimirTicket, listarImpresoras, type ListaImpresoras } from './impresion';
import { reglasTickets, type AnchoPapel, type ConfiguracionTicket } from './reglas';

const DESCRIPCION =
  'Elige tu impresora térmica para imprimir directo en RAW ESC/POS (texto nítido como Brelvant) o deja la ventana del sistema para PDF.';
const SIN_IMPRESORA = 'Ventana de impresión / Guardar PDF';
const ANCHOS: AnchoPapel[] = ['58', '80'];

// The printer list of one opening of the dialog: fetched when it opens and on "Actualizar",
// never kept between openings.
function useImpresoras(abierto: boolean) {
  const [lista, setLista] = useState<ListaImpresoras>({ impresoras: [], predeterminada: '' });
  const [buscando, setBuscando] = useState(false);
  const vigente = useRef(0);
  const actualizar = useCallback(async () => {
    const turno = ++vigente.current;
    setBuscando(true);
    const r = await listarImpresoras();
    if (turno !== vigente.current) return;
    setLista(r);
    setBuscando(false);
  }, []);
  useEffect(() => {
    if (!abierto || !hostDeImpresion()) return;
    void actualizar();
    return () => {
      vigente.current++;
      setLista({ impresoras: [], predeterminada: '' });
      setBuscando(false);
    };
  }, [abierto, actualizar]);
  return { ...lista, buscando, actualizar };
}

function ContenidoDialogo() {
  const [configuracion, setConfiguracion] = useState<ConfiguracionTicket>(leerConfiguracionTicket);
  // What the member is typing in the font size field; the stored value is always clamped.
  const [letraEscrita, setLetraEscrita] = useState<string | null>(null);
  const { impresoras, predeterminada, buscando, actualizar } = useImpresoras(true);
  const host = hostDeImpresion();
  const idImpresora = useId();
  const idLetra = useId();

  const cambiar = (cambios: Partial<ConfiguracionTicket>) => {
    const nueva = { ...configuracion, ...cambios };
    setConfiguracion(nueva);
    guardarConfiguracionTicket(nueva);
  };
  // Outside the desktop program every print goes to the print window.
  const conImpresora = host && configuracion.impresora.trim() !== '';
  // A printer chosen earlier that the list no longer holds still shows as chosen.
  const opciones = configuracion.impresora && !impresoras.includes(configuracion.impresora) ? [configuracion.impresora, ...impresoras] : impresoras;

  return (
    <div className="flex flex-col gap-4">
      {host && (
        <div className="flex flex-col gap-1.5">
          <div className="flex items-center justify-between gap-2">
            <label htmlFor={idImpresora} className="text-sm font-medium">
              Impresora térmica
            </label>
            <Boton
              variante="fantasma"
              className="h-8 px-2"
              onClick={() => void actualizar()}
              disabled={buscando}
              aria-busy={buscando || undefined}
              icono={<RefreshCw className={`size-4 ${buscando ? 'animate-spin' : ''}`} aria-hidden />}
            >
              Actualizar
            </Boton>
          </div>
          <select
            id={idImpresora}
            value={configuracion.impresora}
            onChange={(e) => cambiar({ impresora: e.target.value })}
            className="h-10 rounded-control border border-borde bg-superficie px-2 text-sm text-texto focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25"
          >
            <option value="">{SIN_IMPRESORA}</option>
            {opciones.map((nombre) => (
              <option key={nombre} value={nombre}>
                {nombre === predeterminada ? `${nombre} (predeterminada)` : nombre}
              </option>
            ))}
          </select>
        </div>
      )}
      <p className="rounded-control bg-superficie-2 px-3 py-2 text-sm text-texto-2" role="status">
        {conImpresora
          ? 'Motor activo: RAW ESC/POS directo (sin borrosidad, con corte automático).'
          : 'Motor activo: Ventana de impresión de Windows / PDF.'}
      </p>
      <div className="flex flex-col gap-1.5">
        <span className="text-sm font-medium" id={`${idLetra}-ancho`}>
          Ancho del papel
        </span>
        <div className="flex gap-2" role="group" aria-labelledby={`${idLetra}-ancho`}>
          {ANCHOS.map((ancho) => (
            <Boton
              key={ancho}
              variante={configuracion.ancho === ancho ? 'principal' : 'secundario'}
              aria-pressed={configuracion.ancho === ancho}
              className="flex-1"
              onClick={() => cambiar({ ancho })}
            >
              {`${ancho} mm`}
            </Boton>
          ))}
        </div>
      </div>
      {!conImpresora && (
        <div className="flex flex-col gap-1.5">
          <label htmlFor={idLetra} className="text-sm font-medium">
            Tamaño de letra (PDF / ventana)
          </label>
          <input
            id={idLetra}
            type="number"
            inputMode="decimal"
            min={7}
            max={16}
            value={letraEscrita ?? String(configuracion.letra)}
            onChange={(e) => {
              setLetraEscrita(e.target.value);
              cambiar({ letra: reglasTickets.letraTecleada(e.target.value) });
            }}
            onBlur={() => setLetraEscrita(null)}
            className="h-10 w-28 rounded-control border border-borde bg-superficie px-3 text-sm text-texto focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25"
          />
        </div>
      )}
      <Boton
        variante="secundario"
        icono={<Printer className="size-4" aria-hidden />}
        onClick={() => void imprimirTicket(reglasTickets.ticketPrueba(configuracion), configuracion, 'Prueba')}
      >
        Imprimir ticket de prueba
      </Boton>
    </div>
  );
}

// The small "Impresión" button and this computer's ticket settings behind it. Every change is
// saved at once; there is nothing to confirm or cancel.
export function DialogoImpresion({ className = '' }: { className?: string }) {
  const [abierto, setAbierto] = useState(false);
  return (
    <>
      <Boton variante="secundario" className={`h-9 px-3 ${className}`} icono={<Printer className="size-4" aria-hidden />} onClick={() => setAbierto(true)}>
        Impresión
      </Boton>
      <Dialogo abierto={abierto} alCambiar={setAbierto} titulo="Impresión del ticket" descripcion={DESCRIPCION}>
        {abierto && <ContenidoDialogo />}
      </Dialogo>
    </>
  );
}
