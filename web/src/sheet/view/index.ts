// The song sheet: see SongSheetView.
export { SongSheetView, type SongSheetViewProps } from './SongSheetView';
