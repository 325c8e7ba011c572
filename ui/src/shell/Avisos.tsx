// Moved to common/ui/Avisos.tsx (modules show them too); this path stays for the shell.
export * from '../common/ui/Avisos';
