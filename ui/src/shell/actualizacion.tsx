// Kept where the shell's own files import it; the piece lives in common/ so modules share it.
export * from '../common/actualizacion';
