// Moved to common/actualizacion.tsx (the administration module provides it); this path stays
// for the shell.
export * from '../common/actualizacion';
