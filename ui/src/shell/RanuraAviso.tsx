// The slot between the header and the screen, on every screen, for the notices that concern
// the whole business (the capture queue's banner). Empty, it takes no room.
import { RevisionDeChoques } from '../collection/DialogoChoque';
import { AvisoCola } from '../offline/AvisoCola';

export function RanuraAviso() {
  return (
    <div data-ranura="aviso" className="shrink-0 empty:hidden">
      <AvisoCola />
      <RevisionDeChoques />
    </div>
  );
}
