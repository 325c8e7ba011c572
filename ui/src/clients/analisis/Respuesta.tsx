// An answer drawn from the rules' lines: boxes for the labelled figures, a note for a resumed
// proposal, amounts and percentages in bold.
import { nucleo, type LineaDeRespuesta } from '../../common/nucleo';

function Trozos({ linea }: { linea: LineaDeRespuesta }) {
  return (
    <>
      {linea.trozos.map((t, i) => (t.negrita ? <strong key={i} className="cifras">{t.texto}</strong> : <span key={i}>{t.texto}</span>))}
    </>
  );
}

export function TextoDeRespuesta({ texto }: { texto: string }) {
  const lineas = nucleo.lineasDeRespuesta(texto);
  return (
    <div className="flex flex-col gap-1.5 text-sm leading-relaxed">
      {lineas.map((l, i) =>
        l.tipo === 'caja' ? (
          <div key={i} className="rounded-control border border-borde bg-superficie-2 px-3 py-2">
            <p className="text-xs font-semibold text-texto-2">{l.etiqueta}</p>
            <p>
              <Trozos linea={l} />
            </p>
          </div>
        ) : l.tipo === 'nota' ? (
          <p key={i} className="rounded-control bg-info-suave px-3 py-1.5 text-xs text-info">
            <Trozos linea={l} />
          </p>
        ) : (
          <p key={i} className={l.destacada ? 'font-medium' : 'text-texto-2'}>
            <Trozos linea={l} />
          </p>
        ),
      )}
    </div>
  );
}
