// Shows which PC this is, so the page proves the bridge works.
const puente = window.tandaraPuente;
const destino = document.getElementById('equipo');
if (puente) {
  puente.invocar('equipo_info').then(
    (info) => { destino.textContent = `Equipo: ${info.nombre || 'sin nombre'} · v${puente.version}`; },
    (error) => { destino.textContent = error.message; },
  );
} else {
  destino.textContent = 'Abierta fuera del programa de escritorio.';
}
